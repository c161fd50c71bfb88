# "PowerShell" 11 lines 6 code 4 comments 1 blanks
<# a block
   comment #>
$s = "`"# not a comment"
$h = @"
# inside a here-string
"@

Write-Host $s # trailing
# end
Write-Host 'it''s'
