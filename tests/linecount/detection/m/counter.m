( counter.muf: count how often the command is used )
$include $lib/strings

: bump ( d -- i )
  dup "_count" getpropval 1 + dup rot "_count" rot setprop
;

: main ( s -- )
  pop trig bump intostr "Used " swap strcat " times." strcat
  me @ swap notify
;
