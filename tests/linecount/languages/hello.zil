;"a comment on its own line"
<ROUTINE GO () ;"trailing"
	<TELL "Hello; world" CR>

;"a comment
over two lines"
	<RTRUE>>
