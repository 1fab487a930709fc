# Accented codes that Windows-1252 holds: a program (shown on the pages), a product whose sole is
# looked up by its code, and a sector (named in the file names). Each keeps its place in the sort order.
s/'5114/'PGÃ14/g
s/'1002'/'PÇ1'/g
s/'08'/'ÉX8'/g
