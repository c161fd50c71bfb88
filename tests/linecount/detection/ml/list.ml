(* The sum of a list. *)
let rec sum = function
  | [] -> 0
  | x :: rest -> x + sum rest

let () =
  List.iter (fun x -> Printf.printf "%d\n" x) [1; 2; 3];
  print_int (sum [1; 2; 3])
