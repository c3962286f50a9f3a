Sub Hello
'DESC:one
'DESC:two
'ICON:GREEN
'HKEY:Ctrl+F5
Orvia.Status = "a"
End Sub
Public a, b ,c
Function F(x)
F = x
End Function
