// A horizontal blur.
Texture2D image : register(t0);
SamplerState linearSampler : register(s0);

float4 main(float2 uv : TEXCOORD0) : SV_Target
{
    float4 sum = image.Sample(linearSampler, uv + float2(-0.01, 0));
    sum += image.Sample(linearSampler, uv + float2(0.01, 0));
    return sum * 0.5;
}
