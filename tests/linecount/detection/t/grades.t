% Average of three grades
var total : int := 0
var grade : int

for i : 1 .. 3
    put "Grade ", i, ": " ..
    get grade
    total := total + grade
end for

if total div 3 >= 50 then
    put "Pass"
else
    put "Fail"
end if
