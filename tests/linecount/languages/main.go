// "Go" 12 lines 7 code 3 comments 2 blanks
package main

import "fmt"

/* a block comment */
func main() {
	s := `raw string
// not a comment`
	fmt.Println(s, "// nor this") // trailing
	// done
}
