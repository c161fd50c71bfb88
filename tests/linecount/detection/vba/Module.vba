' Formats the selected cells as currency.
Sub FormatCurrency()
    Dim cell As Range
    For Each cell In Selection
        cell.NumberFormat = "$#,##0.00"
    Next cell
End Sub
