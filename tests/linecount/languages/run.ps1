# "PowerShell" 14 lines 9 code 4 comments 1 blanks
<# a block
   comment #>
$s = "`"# not a comment"
$h = @"
# inside a here-string
"@

Write-Host $s # trailing
# end
Write-Host 'it''s'
$t = @'
# a literal here-string
'@
