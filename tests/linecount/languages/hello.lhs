This literate program greets. "Literate Haskell" 15 lines 5 code 6 comments 4 blanks
A line of prose is a comment; the lines of code start with ">".

> module Main where
>
> -- | The greeting.
> greeting :: String
> greeting = "hello -- not a comment"
> {- a block comment
>    over two lines -}

The program prints it:

> main :: IO ()
> main = putStrLn greeting
