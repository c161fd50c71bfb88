% A small web: counts the words of its standard input.
\def\title{WORDCOUNT}

@* Introduction. This program reads its standard input and prints how
many words it holds, a word being a run of letters.

@c
@<Header files@>@;
@<The main program@>@;

@ Only the standard input and output library is needed.

@<Header files@>=
#include <stdio.h>
#include <ctype.h>

@ The main program reads one character at a time.

@<The main program@>=
int main(void)
{
  int c, in_word = 0;
  long words = 0;
  while ((c = getchar()) != EOF) {
    if (isalpha(c)) { if (!in_word) ++words; in_word = 1; }
    else in_word = 0;
  }
  printf("%ld\n", words);
  return 0;
}

@* Index.
