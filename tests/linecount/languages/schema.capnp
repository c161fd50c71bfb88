# "Cap'n Proto" 6 lines 4 code 1 comments 1 blanks
@0xdbb9ad1f14bf0b36;

struct Person {
  name @0 :Text = "# not a comment"; # trailing
}
