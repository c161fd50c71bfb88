-- Monthly totals per customer.
SELECT c.name, date_trunc('month', o.placed) AS month, sum(o.total) AS total
FROM customers c
JOIN orders o ON o.customer_id = c.id
GROUP BY c.name, month
ORDER BY month, total DESC;
