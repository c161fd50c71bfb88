The counts of this file: "Literate CoffeeScript" 16 lines 4 code 7 comments 5 blanks
# A literate CoffeeScript file

Prose is Markdown and counts as comment;
indented blocks are CoffeeScript.

    # the greeting
    greet = (name) ->
      "hello #{name}"

    console.log greet "world"  # call it

A paragraph line
    indented right after it is still prose.

	tabbed = true
