# The demo schema as many factories have it: quantities in NUMERIC(15,3) (Firebird 4 sums them as
# INT128-based NUMERIC(38,3)) and planned exit dates as TIMESTAMP at midnight.
s/^\(    QTPED_IT *\)INTEGER,/\1NUMERIC(15, 3),/
s/^\(    DTSAIDA_PS *\)DATE\b/\1TIMESTAMP/
