#!/usr/bin/env rune
# A counter object.
def makeCounter() {
    var count := 0
    return def counter {
        to increment() { count += 1; return count }
    }
}

def c := makeCounter()
println(c.increment())
