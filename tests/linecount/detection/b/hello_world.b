[ Prints "Hello World!" and a newline. The cells used: 0 counter,
  1 to 4 the letters, 5 and 6 scratch. ]

++++++++[>++++[>++>+++>+++>+<<<<-]>+>+>->>+[<]<-]
>>.>---.+++++++..+++.>>.<-.<.+++.------.--------.>>+.>++.
