Sub A
End Sub
Sub B : x = 1 : End Sub
Sub C
