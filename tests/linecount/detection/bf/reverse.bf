# Reads a line and prints it back reversed

>,----------[++++++++++>,----------]
<[.<]
++++++++++.
