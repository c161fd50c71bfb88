{{-- "Blade" 7 lines 2 code 4 comments 1 blanks --}}
<h1>{{ $title }}</h1>
{{-- a comment
     over two lines --}}

<p>{{ $body }}</p>
<!-- an HTML comment -->
