#version 330 core

in vec2 uv;
out vec4 color;

uniform sampler2D image;
uniform float radius;

void main()
{
    vec4 sum = texture(image, uv + vec2(-radius, 0.0)) + texture(image, uv + vec2(radius, 0.0));
    color = sum * 0.5;
}
