// "Pony" 9 lines 5 code 3 comments 1 blanks
/* outer /* nested */ still
   a comment */
actor Main
  """Class documentation is a string."""

  new create(env: Env) =>
    env.out.print("// not a comment") // trailing
    let c = '"'
