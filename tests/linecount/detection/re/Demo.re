/* A greeting. */
type person = {name: string, age: int};

let greet = (p: person) => "Hello, " ++ p.name;

let () = print_endline(greet({name: "Ann", age: 34}));
