-- Text menu
include std/console.e

procedure show_menu()
    puts(1, "1. Start\n")
    puts(1, "2. Quit\n")
end procedure

integer choice
show_menu()
choice = prompt_number("Choice: ", {1, 2})
if choice = 2 then
    abort(0)
end if
