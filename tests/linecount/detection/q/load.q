-- Load the page views.
CREATE EXTERNAL TABLE IF NOT EXISTS page_views (
  user_id STRING,
  url STRING
)
PARTITIONED BY (dt STRING)
STORED AS PARQUET;

INSERT OVERWRITE TABLE daily SELECT dt, count(*) FROM page_views GROUP BY dt;
