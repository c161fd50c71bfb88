# A diet model.
set FOOD;
param cost {FOOD} > 0;
param calories {FOOD} >= 0;
var buy {FOOD} >= 0;

minimize total_cost: sum {j in FOOD} cost[j] * buy[j];
subject to enough: sum {j in FOOD} calories[j] * buy[j] >= 2000;
