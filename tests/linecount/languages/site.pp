# "Puppet" 8 lines 4 code 3 comments 1 blanks
/* a block
   comment */
file { '/tmp/x':
  content => "# not a comment",

} # trailing
notify { 'done': }
