REBOL [
    Title: "Hello"
    Date: 1-Jan-2024
    Purpose: "Greets the user."
]

name: ask "Your name? "
print ["Hello," name]
