# Plot the measurements.
set terminal png size 800,600
set output "plot.png"
set xlabel "time (s)"
set ylabel "value"
set grid
plot "data.txt" using 1:2 with lines title "value"
