# In a UTF8 database also codes outside Windows-1252 (Ł): a program, a product and a sector, besides
# the accented ones that Windows-1252 holds.
s/'5114/'PGÃ14/g
s/'5115/'PŁ15/g
s/'1002'/'PÇ1'/g
s/'2004'/'ŁB4'/g
s/'07'/'É7'/g
s/'08'/'ŁX8'/g
