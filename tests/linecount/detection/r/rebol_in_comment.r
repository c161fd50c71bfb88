# Reads the exported table; the old REBOL [ ] exporter wrote a header line first.
rows <- readLines("export.txt")
rows <- rows[-1]
table <- read.table(text = rows, header = TRUE)
str(table)
