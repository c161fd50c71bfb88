#include "vbcompat.bi"

Type Point
    x As Single
    y As Single
End Type

Dim Shared origin As Point

Function Distance(a As Point, b As Point) As Single
    Return Sqr((a.x - b.x) ^ 2 + (a.y - b.y) ^ 2)
End Function

Print Distance(origin, Type<Point>(3, 4))
