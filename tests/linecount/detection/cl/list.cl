(* A list of integers. *)
class List inherits IO {
    isNil() : Bool { true };
    head() : Int { { abort(); 0; } };
    cons(i : Int) : List { (new Cons).init(i, self) };
};

class Main inherits IO {
    main() : Object { out_string("done\n") };
};
