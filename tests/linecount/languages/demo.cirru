defn main ()
  println "|hello ; world # not a comment"

  let
      a 1
    + a 2
