module Util.List

/// The running totals of a list.
let scanSum (xs: int list) =
    xs |> List.scan (+) 0 |> List.tail

type Shape =
    | Circle of radius: float
    | Square of side: float

let area = function
    | Circle r -> System.Math.PI * r * r
    | Square s -> s * s
