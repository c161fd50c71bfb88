# Messages of the main window.
hello = Hello, world!
welcome = Welcome, { $user }!
emails =
    { $count ->
        [one] You have one new email.
       *[other] You have { $count } new emails.
    }
login-button = Log in
    .title = Log in to your account
