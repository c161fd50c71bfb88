# "RobotFramework" 7 lines 4 code 2 comments 1 blanks
*** Test Cases ***
Login
    Open Browser    http://example.com/#top    # trailing

    # a comment
    Close Browser
