dnl Simple macros for the report.
define(`TITLE', `Quarterly report')dnl
define(`ROW', `<tr><td>$1</td><td>$2</td></tr>')dnl
TITLE
ROW(`sales', `100')
