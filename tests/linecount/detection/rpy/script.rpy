define e = Character("Eileen")

label start:
    scene bg room
    show eileen happy
    e "Welcome to the demo."

init python:
    def greeting(name):
        return "Hello, " + name

    return
