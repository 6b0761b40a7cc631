"""Graphics content pipeline: art sources in, read-only game tables out."""
