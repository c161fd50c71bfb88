[indent=4]

init
    var name = "world"
    print "Hello, %s", name
