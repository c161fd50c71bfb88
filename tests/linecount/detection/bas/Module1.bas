Attribute VB_Name = "Module1"
Option Explicit

' Sums the selected cells.
Public Function SumSelection() As Double
    Dim cell As Range
    For Each cell In Selection
        SumSelection = SumSelection + cell.Value
    Next cell
End Function
