Sub Macro1()
  Dim a(3)
  For i = 0 To 3 Step 1
    a(i) = Chr(65 + i) & i
  Next
  Orvia.Status Join(a, ",")
  Select Case UBound(a)
  Case 1, 2
  Case Else
    Orvia.Selection = "Hi"
  End Select
End Sub
Function F(n)
  If n <= 1 Then F = 1 Else F = n * F(n - 1)
End Function
