; Bouncing ball
Graphics 640, 480, 0, 2
SetBuffer BackBuffer()

Global x# = 320, y# = 240, dx# = 2, dy# = 3

While Not KeyHit(1)
    Cls
    x = x + dx : y = y + dy
    If x < 0 Or x > 640 Then dx = -dx
    If y < 0 Or y > 480 Then dy = -dy
    Oval x, y, 10, 10
    Flip
Wend
End
