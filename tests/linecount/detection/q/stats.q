/ Daily statistics of the trades.
trades:([] sym:`a`b`a; price:10 20 30f; size:100 200 300)
select vwap:size wavg price by sym from trades
f:{[x] x*x}
f each til 5
