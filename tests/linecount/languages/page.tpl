{* "Smarty" 6 lines 2 code 3 comments 1 blanks *}
<h1>{$title}</h1>
{* a multi-line
   comment *}

<p>{$body}</p>
