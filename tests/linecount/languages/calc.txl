% "TXL" 7 lines 4 code 2 comments 1 blanks
define program % trailing
    [repeat number]
end define

% a comment
function main replace [program] P [program] by P [message "% not a comment"] end function
