Class Node
  Public Name
  Private mNext
  Public Default Property Get Label
    Label = "node " & Name
  End Property
  Public Property Set NextNode(n)
    Set mNext = n
  End Property
  Public Property Get NextNode
    Set NextNode = mNext
  End Property
  Public Property Let Title(v)
    Name = v
    If v = "" Then Exit Property
  End Property
  Private Sub Class_Initialize
    Name = "new"
  End Sub
  Private Sub Class_Terminate
    Orvia.Status "gone " & Name
  End Sub
End Class

Sub Forms()
  Dim a, b, g(1, 1), list, c
  Set a = New Node
  Set b = New Node
  a.Title = "a"
  Set a.NextNode = b
  Set b.NextNode = a
  Set b.NextNode.NextNode.Child = Nothing
  For Each c In Orvia.Children
    c.Text = c.Text & a
  Next
  x = Eval("1 + Twice(2)")
  Execute "y = x * 2 : z = #1/2/2027# + 1"
  ExecuteGlobal "Sub Later(v)" & vbCrLf & "v = v & Rnd(-1)" & vbCrLf & "End Sub"
  Randomize 3
  g(1, 1) = Rnd
  ReDim Preserve g(2, 3)
  Later g(1, 1)
  Later v:=g(0, 0)
  Orvia.Store g(2, 3)
  w = Label(value:=1, name:=CDate("2027-01-02 3:04 PM"))
End Sub

Function Label(name, value)
  Label = name & value & IsDate(name)
End Function
