# Summaries of the measurements by group.
library(stats)

summarise <- function(df, group) {
  split(df$value, df[[group]]) |>
    lapply(function(v) c(mean = mean(v), sd = sd(v)))
}

data <- read.csv("measurements.csv")
print(summarise(data, "site"))
