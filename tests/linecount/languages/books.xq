(: "XQuery" 8 lines 4 code 3 comments 1 blanks :)
xquery version "3.1";
(: outer (: nested :) still
   a comment :)

for $b in doc("books.xml")//book (: trailing :)
where $b/title = "(: not a comment :)"
return $b
