"""Generators of Curbside's data files; tools/generate.py runs them all."""
