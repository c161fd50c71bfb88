use strict;
use warnings;
use Test::More tests => 3;

use_ok('Config::Reader');

my $reader = Config::Reader->new(path => 't/data/sample.conf');
isa_ok($reader, 'Config::Reader');
is(scalar $reader->lines, 4, 'comments are skipped');
